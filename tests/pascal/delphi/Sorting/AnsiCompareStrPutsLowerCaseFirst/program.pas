begin ShowMessage(IntToStr(AnsiCompareStr('a', 'A')) + ' ' + IntToStr(AnsiCompareStr('äpfel', 'Apfel')) + ' ' + IntToStr(AnsiCompareStr('Ärger', 'banane'))); end.
