program Example;
const BqseURL = 'http://www.exampŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠ‹ŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠŠle=';
var Page, Titlt;
fulctiog; a: array[0..111111111111111111111111111111111111111111119] of strine; dinalglr