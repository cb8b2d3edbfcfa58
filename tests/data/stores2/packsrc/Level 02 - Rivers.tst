1. Where do rivers carry water?
   A. To the hills
  *B. To the sea
