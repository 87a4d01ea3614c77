procedure P(out s: string); begin ShowMessage('[' + s + ']'); end;
var a: array[1..2] of string; begin a[1] := 'alt'; P(a[1]); ShowMessage('[' + a[1] + ']'); end.
