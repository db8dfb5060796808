top 48
