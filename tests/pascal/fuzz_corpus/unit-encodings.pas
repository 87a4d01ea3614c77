uses FuzzA, FuzzB;
begin
  ShowMessage(Utf + Ansi);
  ShowMessage(IntToStr(Ord(Utf[3])) + IntToStr(Length(Ansi)));
end.
#unit
ï»¿unit FuzzA;
const Utf = 'GrÃ¼ÃŸe â‚¬';
end.
#unit
unit FuzzB;
const Ansi = 'Grüße €';
var L: TStringList;
begin
  L := TStringList.Create;
  L.Add(Ansi);
end.
