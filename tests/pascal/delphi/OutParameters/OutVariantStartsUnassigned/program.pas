procedure P(out v: Variant); begin ShowMessage(VarToStr(VarIsEmpty(v))); end;
var x: Variant; begin x := 5; P(x); end.
