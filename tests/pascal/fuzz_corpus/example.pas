program Example;
const BaseURL = 'http://www.example.org/suche?q=';
var Page, Title: string; i, p: Integer; List: TStringList;
function Between(const S, A, B: string): string;
var p1, p2: Integer;
begin
  Result := '';
  p1 := Pos(A, S);
  if p1 = 0 then Exit;
  p2 := Pos(B, Copy(S, p1 + Length(A), MaxInt));
  if p2 > 0 then Result := Copy(S, p1 + Length(A), p2 - 1);
end;
begin
  Page := GetPage(BaseURL + URLEncode(GetField(fieldTitel)));
  List := TStringList.Create;
  try
    List.Text := Page;
    for i := 0 to List.Count - 1 do
      if Pos('<h1>', List[i]) > 0 then
      begin
        Title := Between(List.Strings[i], '<h1>', '</h1>');
        HTMLRemoveTags(Title);
        SetField(fieldTitel, Title);
      end;
  finally
    List.Free;
  end;
  ShowResults;
end.