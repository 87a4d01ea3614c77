begin StrToInt('99999999999'); end.
