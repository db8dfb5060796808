cell 0: 5
