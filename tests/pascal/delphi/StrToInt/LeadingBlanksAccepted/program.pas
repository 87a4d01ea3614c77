begin ShowMessage(IntToStr(StrToInt('  42'))); end.
