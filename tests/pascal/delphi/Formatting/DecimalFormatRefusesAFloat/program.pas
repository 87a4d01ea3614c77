begin Format('%d', [1.5]); end.
