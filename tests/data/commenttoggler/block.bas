Private Sub Form_Load()
    ' set the caption
    Caption = "Main"
'    Show

''  a remark
End Sub
