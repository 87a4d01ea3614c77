begin ShowMessage(IntToStr(StrToIntDef(' 5 ', -1)) + ' ' + IntToStr(StrToIntDef(' 5', -1)) + ' ' + IntToStr(StrToIntDef('99999999999', -1))); end.
