begin
  if then else ;
  'unterminated
end