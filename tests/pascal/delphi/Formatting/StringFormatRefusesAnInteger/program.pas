begin Format('%s', [1]); end.
