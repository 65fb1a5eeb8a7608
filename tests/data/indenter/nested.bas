Public Sub Fill(list As ListBox)
  Dim i As Integer
  ' fill the list
  Do While i < 10
      For j = 1 To 3
  list.AddItem j
   Next j
   Select Case i
   Case 1
   x = 1
   Case Else
   x = 2
   End Select
   DoEvents
   i = i + 1
  Loop

    
	Tabbed = 1   
  End Sub

  Sub After()
     stays = "as it was"
  End Sub