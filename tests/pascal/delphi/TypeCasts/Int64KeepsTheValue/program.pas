begin ShowMessage(IntToStr(Int64(4294967296) + 1)); end.
