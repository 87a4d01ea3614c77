uses Classes, FuzzA;
var i, n;
begin
  n := 0;
  for i := 1 to 3 do
    n := n + Twice(i) + Counter;
  ShowMessage(Greet('Welt') + IntToStr(n));
  SetField(fieldTitel, Greet(GetField(fieldTitel)));
end.
#unit
unit FuzzA;
uses FuzzB;
interface
function Twice(n: Integer): Integer;
function Greet(const s: string): string;
var Counter: Integer;
implementation
function Twice(n: Integer): Integer;
begin
  Counter := Counter + 1;
  Result := Double(n);
end;
function Greet(const s: string): string;
begin
  Result := Prefix + s + '!';
end;
initialization
  Counter := Base;
end.
#unit
unit FuzzB;
const Prefix = 'Hallo ';
var Base;
function Double(n): Integer;
begin
  Result := n * 2;
end;
begin
  Base := 10;
end.
