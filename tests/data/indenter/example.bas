Private Sub Command1_Click()
        If a Then
  b = 1
    Else
b = 2
          End If
      End Sub
