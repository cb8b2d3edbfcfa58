1. What did it cost?
  *A. 5 €
   B. 50 €
