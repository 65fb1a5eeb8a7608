VERSION 4.00
Object = "{F9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.0#0"; "COMDLG32.OCX"
Begin VB.Form frmMain 
   BackColor       =   &H00C0C0C0&
   BorderStyle     =   1  'Fixed Single
   Caption         =   "CafÈ Ä ""Shop"""
   ClientHeight    =   4575
   ClientLeft      =   5707.5
   ClientTop       =   3615
   ClientWidth     =   3945
   ControlBox      =   0   'False
   BeginProperty Font 
      name            =   "MS Sans Serif"
      charset         =   0
      weight          =   700
      size            =   8.25
      underline       =   0   'False
      italic          =   0   'False
      strikethrough   =   0   'False
   EndProperty
   Height          =   4980
   Icon            =   "frmMain.frx":0000
   Left            =   5647.5
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   ScaleHeight     =   4575
   ScaleWidth      =   3945
   Top             =   3270
   Width           =   4065
   Begin MSComDlg.CommonDialog dlgOpen 
      Left            =   120
      Top             =   120
      _Version        =   65536
      _ExtentX        =   847
      _ExtentY        =   847
      _StockProps     =   0
   End
   Begin VB.Frame fraOrder 
      Caption         =   "&Order"
      Height          =   1455
      Left            =   240
      TabIndex        =   1
      Top             =   1800
      Width           =   3495
      Begin VB.CheckBox chkGift 
         Caption         =   "Gift Åwrap"
         Height          =   255
         Left            =   120
         TabIndex        =   2
         Top             =   360
         Value           =   1  'Checked
         Width           =   1935
      End
   End
   Begin VB.Line linTop 
      BorderWidth     =   3
      X1              =   120
      X2              =   3855
      Y1              =   1680
      Y2              =   1680
   End
   Begin VB.Label lblTitle 
      Alignment       =   2  'Center
      BackStyle       =   0  'Transparent
      Caption         =   "The Shop"
      BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851} 
         Name            =   "Times New Roman"
         Size            =   27.75
         Charset         =   0
         Weight          =   400
         Underline       =   0   'False
         Italic          =   -1  'True
         Strikethrough   =   0   'False
      EndProperty
      ForeColor       =   &H00FF0000&
      Height          =   495
      Left            =   240
      TabIndex        =   0
      Top             =   240
      Width           =   3495
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_Creatable = False
Attribute VB_Exposed = False
Option Explicit

Private Sub Form_Load()
    lblTitle.Caption = "CafÈ"  ' †non-breaking
End Sub