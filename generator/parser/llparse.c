/*
 * Runs an LL(1) parse over the tokens that yylex returns, keeping the symbols still expected in
 * llstack. The range a code falls in decides how the top symbol is handled: a token must match the
 * lookahead, a nonterminal is replaced by a right side picked from the tables, and an action goes
 * to llaction. The parse ends when the stack is empty, and input left over at that point is a
 * syntax error.
 */
#include <stdio.h>
#include <stdlib.h>
#include "llparse.h"

#ifdef __STDC__
#define PARMS(x) x
#else
#define PARMS(x) ()
#endif
 
extern int yylex PARMS((void));
extern void llaction PARMS((int action_no, int *lookahead));
extern int llerror PARMS((int X, int *lookahead));
 
/* Slot 0 stays unused because a push increments lltop first, hence the extra element; lltop 0
   means an empty stack. */
int llstack[LLMAXDEPTH+1],lltop=0;
 
int llparse PARMS((void))
{ int X,lookahead,Production_number,flag,i,j,k;

  static int Row_Table[]={ -1 
    ,1,4,7,9,10,14,18,20,24,30
    ,33
    };

  static int Column_Table[]={ -1 
    ,0,1,8
    ,0,1,8
    ,0,8
    ,1
    ,1,5,6,7
    ,1,5,6,7
    ,3,4
    ,1,5,6,7
    ,1,3,4,5,6,7
    ,0,1,5
    };

  static int Index_Table[]={ -1 
    ,1,1,1
    ,3,2,3
    ,5,4
    ,6
    ,7,7,7,7
    ,8,8,8,8
    ,10,9
    ,11,12,13,14
    ,15,16,16,15,15,15
    ,19,18,17
    };

  static int Production_Table[]={ -1 
    ,1,3,5,5,8,8,14,16,18,22
    ,22,24,26,28,30,31,31,36,41,41
    };

  static int RHS_Table[]={ -1 
    ,10,11
    ,12,10
    
    ,24,8,18
    
    ,20,1,2,13,3,21
    ,14,15
    ,16,17
    ,4,22,14,15
    
    ,23,1
    ,23,5
    ,23,6
    ,23,7
    ,14
    
    ,25,5,26,5,18
    ,27,1,28,5,18
    
    };

 if (lltop >= LLMAXDEPTH) {
  fprintf(stderr,"Syntax Stack Overflow\n");
  exit(1);
 }
 llstack[++lltop]=LLSTART_SYM;
 lookahead=yylex();
 do {
  X=llstack[lltop];
#ifdef LLDEBUG
  printf("top of stack symbol code: %d\n",X);
#endif
  if ((X > LLTERMINAL_RANGE)&&(X<= LLNONTERMINAL_RANGE)) {
   /* Row r ends just before row r+1 starts: row 1 covers entries 1 to 3 because Row_Table holds 1,
      then 4. The closing 33 bounds the last row. */
   j=Row_Table[X-LLTERMINAL_RANGE+1]-1;
   flag=1;
   for (i=Row_Table[X-LLTERMINAL_RANGE];i<=j;i++)
    if (Column_Table[i]==lookahead) {
     Production_number=Index_Table[i];
     flag=0;
     if (lltop<=0) {
      fprintf(stderr,"Syntax Stack Underflow\n");
      exit(2);
     }
     --lltop;
#ifdef LLDEBUG
  printf("top of stack symbol is nonterminal: pop\n");
#endif
     k=Production_Table[Production_number+1];
     j=k-Production_Table[Production_number];
     /* Pushed backwards so that the first symbol ends on top: rule 1 has k=3 and j=2, so 11 goes
        in before 10. Rule 3 starts and ends at 5 and pushes nothing. */
     for (i=1;i<=j;++i) {
      if (lltop>=LLMAXDEPTH) {
       fprintf(stderr,"Syntax Stack Overflow\n");
       exit(1);
      }
      llstack[++lltop]=RHS_Table[k-i];
#ifdef LLDEBUG
  printf("push: %d\n",RHS_Table[k-i]);
#endif
     }
     break;
    }
    if (flag) {
#ifdef LLDEBUG
  printf("syntax error\n");
#endif
     /* With LLRECOVER defined, the loop goes on with whatever stack and lookahead llerror leaves. */
     llerror(X,&lookahead);
#ifndef LLRECOVER
  return (1);
#endif
    }
  }
  else if (X <= LLTERMINAL_RANGE) {
#ifdef LLDEBUG
  printf("top of stack symbol is terminal.\n");
#endif
   if (X==lookahead) {
    if (lltop<=0) {
     fprintf(stderr,"Syntax Stack Underflow\n");
     exit(2);
    }
    --lltop;
#ifdef LLDEBUG
  printf("pop and get next token\n");
#endif
    /* The next token is read at once, so an action placed after a terminal runs with the following
       token already scanned. */
    lookahead=yylex();
   }
   else {
#ifdef LLDEBUG
  printf("syntax error\n");
#endif
    llerror(X,&lookahead);
#ifndef LLRECOVER
  return (1);
#endif
   }
  }
  else {
#ifdef LLDEBUG
  printf("top of stack symbol is action: call llaction then pop\n");
#endif
   llaction(X-LLNONTERMINAL_RANGE-1,&lookahead);
   if (lltop<=0) {
    fprintf(stderr,"Syntax Stack Underflow\n");
    exit(2);
   }
   --lltop;
  }
 }
 while (lltop>0);
 if (lookahead>LL_EOF) {
#ifdef LLDEBUG
  printf("syntax error\n");
#endif
  llerror(X,&lookahead);
#ifndef LLRECOVER
  return (1);
#endif
 }
 return (0);
}
