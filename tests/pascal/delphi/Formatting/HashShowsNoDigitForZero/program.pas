begin ShowMessage('[' + FormatFloat('#', 0) + '][' + FormatFloat('#.##', 0) + '][' + FormatFloat('0', 0) + ']'); end.
