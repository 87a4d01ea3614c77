procedure P(var s: string); begin ShowMessage('[' + s + ']'); s := 'neu'; end;
var x: string; begin x := 'alt'; P(x); ShowMessage(x); end.
