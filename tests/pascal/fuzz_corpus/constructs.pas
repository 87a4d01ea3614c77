program Constructs;
uses Classes, SysUtils;
const CA = 10; B = CA * 2; SC = 'v' + #13#10 + "dq";
type TNames = array of string;
var i, j: Integer; x; s: string; a: array[0..9] of string; d: array of Integer; L: TStringList;
function F(const p: string; var q: Integer; r): Integer; forward;
procedure P(n: Integer);
var k: Integer;
  function Inner(z): Boolean; begin Result := z > k; end;
begin
  k := n;
  if Inner(n + 1) and not Inner(n - 1) or (n in [1, 3..5]) then Exit;
end;
function F(const p: string; var q: Integer; r): Integer;
begin
  q := q + 1; F := Length(p) + r;
end;
begin
  for i := 0 to 9 do a[i] := IntToStr(i * i);
  SetLength(d, 3); d[High(d)] := $FF shl 2;
  i := 0; j := F('abc', i, 2.5e1);
  case j of 0: ; 1..3, 5: x := 'a'; else x := nil; end;
  case s of 'a': ; 'b', 'c': ; end;
  while i < 10 do begin Inc(i); if Odd(i) then Continue; if i > 8 then Break; end;
  repeat Dec(i) until i <= 0;
  for j := 10 downto 1 do s := s + s[1];
  L := TStringList.Create;
  try
    with L do begin Add('x'); Strings[0] := Text; Values['n'] := 'v'; end;
    try raise Exception.Create('boom'); except on E: Exception do ShowMessage(E.Message); else raise; end;
  finally
    L.Free;
  end;
  x := Format('%s %d %5.2f', [s, i, 1.5]) + FormatFloat('#,##0.00', -1234.5);
  if MessageDlg('q', mtConfirmation, [mbYes, mbNo], 0) = mrYes then ShowMessage(x);
  P(3);
end.
