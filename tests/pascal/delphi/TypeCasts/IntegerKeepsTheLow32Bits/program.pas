begin ShowMessage(IntToStr(Integer(4294967295)) + ' ' + IntToStr(Integer($100000000)) + ' ' + IntToStr(Integer(True))); end.
