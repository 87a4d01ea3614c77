begin ShowMessage(IntToStr(StrToInt('$FFFFFFFF'))); end.
