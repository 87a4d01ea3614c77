begin ShowMessage(IntToStr(StrToInt('2147483647')) + ' ' + IntToStr(StrToInt('-2147483648'))); end.
