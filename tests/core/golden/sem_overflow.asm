1024 cells
