kept: another folder's file
