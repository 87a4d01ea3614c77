begin if CompareText('Ärger', 'Zitrone') > 0 then ShowMessage('Ä nach Z'); if CompareStr('äpfel', 'banane') > 0 then ShowMessage('ä nach b'); end.
