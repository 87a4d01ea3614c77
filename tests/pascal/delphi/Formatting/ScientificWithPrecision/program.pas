begin ShowMessage(Format('%.2e', [1500.0]) + ' ' + Format('%.3e', [-0.000123])); end.
