begin ShowMessage(IntToStr(Byte(260)) + ' ' + IntToStr(Byte(-1))); end.
