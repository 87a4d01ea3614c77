const Preis = 5;
begin Format('%f', [Preis]); end.
