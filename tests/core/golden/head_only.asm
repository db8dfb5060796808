@head
