begin try Format('%s', [1]); except on E: EConvertError do ShowMessage(E.ClassName); end; end.
