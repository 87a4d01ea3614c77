var d: Double; v: Variant; begin d := 5; v := 7; ShowMessage(Format('%.2f %s %.1f', [d, v, v])); end.
