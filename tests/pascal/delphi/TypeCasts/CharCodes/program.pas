begin ShowMessage(IntToStr(Integer('A')) + ' ' + Char(66) + ' ' + IntToStr(Byte('a'))); end.
