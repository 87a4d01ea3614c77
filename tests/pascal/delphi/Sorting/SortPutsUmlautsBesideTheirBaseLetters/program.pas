var L: TStringList; begin L := TStringList.Create; L.CommaText := 'Zitrone,Öl,äpfel,banane,Ärger,Apfel,oliven'; L.Sort; ShowMessage(L.CommaText); end.
