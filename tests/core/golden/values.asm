0
7
10
32767
65535
$1
$2
label 3
sem 3: 11 22 33
sem 0 saved 3
