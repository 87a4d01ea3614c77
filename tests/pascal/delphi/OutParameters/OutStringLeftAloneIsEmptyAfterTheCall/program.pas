procedure P(out s: string); begin end;
var x: string; begin x := 'alt'; P(x); ShowMessage('[' + x + ']'); end.
