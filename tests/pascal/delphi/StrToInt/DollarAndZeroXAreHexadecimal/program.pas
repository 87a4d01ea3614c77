begin ShowMessage(IntToStr(StrToInt('$10')) + ' ' + IntToStr(StrToInt('0x10')) + ' ' + IntToStr(StrToInt('0XfF'))); end.
