begin try StrToInt('7 '); except on E: EConvertError do ShowMessage(E.ClassName); end; end.
