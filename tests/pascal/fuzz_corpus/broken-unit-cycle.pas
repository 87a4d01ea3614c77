uses FuzzA;
begin
  ShowMessage(A1);
end.
#unit
unit FuzzA;
uses FuzzB;
const A1 = 'a';
end.
#unit
unit FuzzB;
uses FuzzA;
const B1 = A1 + 'b';
end.
