begin ShowMessage(IntToStr(StrToInt('+5')) + ' ' + IntToStr(StrToInt('-5'))); end.
