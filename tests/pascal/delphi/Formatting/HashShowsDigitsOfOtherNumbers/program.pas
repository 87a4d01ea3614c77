begin ShowMessage(FormatFloat('#', 7) + ' ' + FormatFloat('#,##0', 1234567)); end.
