begin Format('%f', [1]); end.
