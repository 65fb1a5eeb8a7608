Attribute VB_Name = "modTools"
Option Explicit

Public Function Total(ByVal a As Currency) As Currency
    Total = a * 1.19 ' VAT § 12
End Function

