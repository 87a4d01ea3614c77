var L: TStringList; begin L := TStringList.Create; L.Add('Zitrone'); L.Add('Öl'); ShowMessage(IntToStr(L.IndexOf('öL')) + ' ' + IntToStr(L.IndexOf('Ol'))); end.
