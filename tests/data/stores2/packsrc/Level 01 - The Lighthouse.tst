1. Who climbed the stairs?
   A. A sailor
  *B. The keeper
   C. A child
2. When was the lamp lit?
  *A. Before sunset
   B. At midnight
