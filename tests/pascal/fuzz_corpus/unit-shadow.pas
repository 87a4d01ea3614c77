uses FuzzB, FuzzA;
function Wert: Integer;
begin
  Result := -1;
end;
var s;
begin
  s := '';
  while Length(s) < 100 do
    s := s + Teil + IntToStr(Wert);
  ShowMessage(Copy(s, 1, 20));
end.
#unit
function Teil: string;
begin
  Result := 'a';
end;
function Wert: Integer;
begin
  Result := 1;
end;
#unit
unit FuzzB;
function Teil: string;
begin
  Result := 'b';
end;
end.
