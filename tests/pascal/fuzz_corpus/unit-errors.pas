uses FuzzA, FuzzB;
var s;
begin
  try
    s := Teile(0);
  except
    on E: Exception do ShowMessage(E.Message);
  end;
  s := Teile(1);
  Kaputt;
end.
#unit
unit FuzzA;
uses FuzzB;
function Teile(n): Integer;
begin
  Result := 10 div n;
end;
end.
#unit
unit FuzzB;
procedure Kaputt;
begin
  StrToInt('x');
  ShowMessage('b');
end;
end.
