procedure P(out a: array of Integer); begin ShowMessage(IntToStr(Length(a))); end;
var d: array of Integer; begin SetLength(d, 3); P(d); end.
